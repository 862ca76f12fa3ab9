#pragma once

#include "thd/Fft.h"

#include <QString>
#include <QVector>

#include <vector>

// Where the THD jobs write their debug dump: the setting "mfgtest/thdDumpFile", by default
// "GUIexcel04.csv" in the temporary folder.
QString thdDebugDumpPath();

// Rewrites the dump: a row "FFT", "modified", "Raw", then per bin its magnitude, 34 x the
// transformed sample and 34 x the raw sample (while there is one), then a row " ".
void writeThdDebugDump(const QVector<Math::FFTBinData>& bins, const QVector<float>& transformed,
                       const std::vector<float>& raw);
