#pragma once

class QWidget;

// Paints the frame named "entryFrame" around an entry: a red border while the entry is invalid,
// none while it is valid. A frame keeps its look until its validity changes: setting a style
// sheet again restyles the frame and everything in it, and validity is checked on every send.
void paintEntryFrame(QWidget& frame, bool valid);
