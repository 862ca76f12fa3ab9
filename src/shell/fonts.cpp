/*
 * Registers two font files by paths relative to the working directory. A load failure is silent
 * because the returned font id is ignored.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QString>

namespace fonts {

void fontsAddFonts()
{
    for (const char* name : {"/Montserrat-bold.otf", "/SourceSansPro-Regular.otf"})
        QFontDatabase::addApplicationFont(QStringLiteral("fonts") + QLatin1String(name));
}

} // namespace fonts
