#pragma once

namespace fonts {

// Registers the application's two fonts from the "fonts" folder; a missing file is skipped.
void fontsAddFonts();

} // namespace fonts
