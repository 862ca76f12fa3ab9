/*
 * Writes the THD debug CSV, reading its path from the settings on each call. Write failures are
 * ignored.
 */
#include "thd/ThdDebugDump.h"

#include "csvlog/Csv.h"

#include <QDir>
#include <QSettings>

namespace {

// Scales only the two sample columns; the magnitudes are written as they are.
constexpr float dumpScale = 34.0f;

QString number(double value) { return QString::number(value, 'g', 6); }

} // namespace

QString thdDebugDumpPath()
{
    return QSettings().value(QStringLiteral("mfgtest/thdDumpFile"), QDir::temp().filePath(QStringLiteral("GUIexcel04.csv"))).toString();
}

void writeThdDebugDump(const QVector<Math::FFTBinData>& bins, const QVector<float>& transformed,
                       const std::vector<float>& raw)
{
    Csv::Rows rows;
    rows.append({QStringLiteral("FFT"), QStringLiteral("modified"), QStringLiteral("Raw")});
    for (int r = 0; r < bins.size(); ++r) {
        // There are 4097 bins, so only the first 4097 transformed samples appear. The raw column
        // stops when the record runs out, which leaves later rows with two cells.
        QStringList row{number(bins[r].magnitude), number(dumpScale * transformed.value(r))};
        if (std::size_t(r) < raw.size())
            row.append(number(dumpScale * raw[std::size_t(r)]));
        rows.append(row);
    }
    rows.append({QStringLiteral(" ")});
    // A debugging aid only: a dump that cannot be written changes no result.
    Csv::writeFile(thdDebugDumpPath(), rows, Csv::WriteMode::Rewrite);
}
