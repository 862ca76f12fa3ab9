#pragma once

#include <QString>

// Asks the operator a yes-or-no question in a modal box without parent or title, No being the
// default; true only for Yes.
bool askYesNo(const QString& question);
// Tells the operator something in a modal box without parent or title, with one OK button.
void tellOperator(const QString& notice);
