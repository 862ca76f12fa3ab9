// Writes what the program knows of every chip (register maps with their reset values, default
// waveform and piezo) as JSON, so the simulated board starts from exactly the program's model.
// Usage: chip-model-export OUTPUT_FILE

#include "ChipModelJson.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    QSaveFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], qPrintable(file.errorString()));
        return 1;
    }
    file.write(QJsonDocument(chipModelJson()).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
