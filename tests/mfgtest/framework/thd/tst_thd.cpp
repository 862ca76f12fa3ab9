#include "csvlog/Csv.h"
#include "thd/Fft.h"
#include "thd/RunnableTHDCalculation.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <complex>
#include <random>

namespace {

struct ThdResult {
    float amplitude = 0;
    float frequency = 0;
    float thd = 0;
};

// Runs one job on the calling thread and catches its result.
ThdResult compute(std::vector<float> samples, unsigned rate, float fundamental, unsigned bandwidth, bool dump = false)
{
    ThdResult result;
    RunnableTHDCalculation job(std::move(samples), rate, 0, fundamental, bandwidth, dump);
    job.setAutoDelete(false);
    QObject::connect(&job, &RunnableTHDCalculation::done, [&](float a, float f, float t) { result = {a, f, t}; });
    job.run();
    return result;
}

// a * sin(2 pi f t) + h * sin(2 pi 3f t) + offset, sampled at `rate`.
std::vector<float> tone(int count, double rate, double f, double a, double harmonic = 0, double offset = 0)
{
    std::vector<float> samples;
    for (int n = 0; n < count; ++n) {
        const double t = n / rate;
        samples.push_back(float(offset + a * std::sin(2 * M_PI * f * t) + harmonic * std::sin(2 * M_PI * 3 * f * t)));
    }
    return samples;
}

} // namespace

class ThdTest : public QObject
{
    Q_OBJECT

private slots:
    // Settings go to a folder of the test, never to the user's own.
    void initTestCase() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path()); }
    void transformMatchesADirectDft();
    void hannWindowIsSymmetric();
    void syntheticRecords_data();
    void syntheticRecords();
    void recordBelowZeroKeepsItsAmplitude();
    void silentTailIsCut();
    void bandEdgeCountsAsSignal();
    void equalPeaksGiveTheLowerFrequency();
    void degenerateRecords();
    void jobOnThePoolReportsThroughAQueuedSignal();

private:
    QTemporaryDir settingsFolder;
};

void ThdTest::transformMatchesADirectDft()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    QVector<float> data(8192);
    for (float& x : data)
        x = uniform(random);
    const QVector<Math::FFTBinData> bins = Math::FFT<13>(2500.0f, data);
    QCOMPARE(bins.size(), 4097);
    for (int k : {0, 1, 137, 2048, 4095, 4096}) {
        std::complex<double> sum;
        for (int n = 0; n < 8192; ++n)
            sum += double(data[n]) * std::polar(1.0, -2 * M_PI * double(k) * n / 8192.0);
        QVERIFY2(std::abs(bins[k].magnitude - std::abs(sum)) < 1e-3 * (1 + std::abs(sum)), qPrintable(QString::number(k)));
        QCOMPARE(bins[k].frequency, k * 2500.0 / 8192.0);
    }
}

void ThdTest::hannWindowIsSymmetric()
{
    QVector<float> data(5, 2.0f);
    Math::HannWindow(data, 5);
    const QVector<float> expected{0.0f, 1.0f, 2.0f, 1.0f, 0.0f};
    for (int n = 0; n < 5; ++n)
        QVERIFY(std::abs(data[n] - expected[n]) < 1e-6f);
    QVector<float> one{3.0f};
    Math::HannWindow(one, 1);
    QCOMPARE(one[0], 3.0f);
}

void ThdTest::syntheticRecords_data()
{
    QTest::addColumn<double>("harmonic");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("thdLow");
    QTest::addColumn<double>("thdHigh");
    QTest::newRow("10 % third harmonic") << 0.1 << 0.0 << 9.8 << 10.1;
    QTest::newRow("pure sine") << 0.0 << 0.0 << 0.05 << 0.3;
    QTest::newRow("pure sine above zero") << 0.0 << 25.0 << 0.05 << 0.3;
}

void ThdTest::syntheticRecords()
{
    QFETCH(double, harmonic);
    QFETCH(double, offset);
    QFETCH(double, thdLow);
    QFETCH(double, thdHigh);
    const ThdResult r = compute(tone(250, 2500, 50, 1.0, harmonic, offset), 2500, 50, 100);
    QVERIFY2(r.thd > thdLow && r.thd < thdHigh, qPrintable(QString::number(r.thd)));
    QVERIFY2(std::abs(r.frequency - 50.0f) < 1.0f, qPrintable(QString::number(r.frequency)));
    QVERIFY(r.amplitude > 1.7f && r.amplitude < 2.3f);
}

void ThdTest::recordBelowZeroKeepsItsAmplitude()
{
    // -6 V to -4 V: extremes that started at 0 and 100 would give 6 V peak to peak.
    const ThdResult r = compute(tone(250, 2500, 50, 1.0, 0.0, -5.0), 2500, 50, 100);
    QVERIFY2(std::abs(r.amplitude - 2.0f) < 0.01f, qPrintable(QString::number(r.amplitude)));
    QVERIFY2(r.thd < 0.3f, qPrintable(QString::number(r.thd)));
}

void ThdTest::silentTailIsCut()
{
    // 200 samples of tone then 50 of silence: the run of near-zero samples is five long at
    // index 204, but the cut also needs an index past 90 % of 250, so it comes at 226.
    QTemporaryDir folder;
    QSettings().setValue("mfgtest/thdDumpFile", folder.filePath("dump.csv"));
    std::vector<float> samples = tone(200, 2500, 50, 1.0, 0.0, 3.0);
    samples.resize(250, 0.0f);
    samples[210] = 0.00009999999f; // the float nearest 0.0001 lies below it: still near zero
    compute(samples, 2500, 50, 100, true);
    const Csv::Rows rows = Csv::readFile(folder.filePath("dump.csv"));
    QSettings().remove("mfgtest/thdDumpFile");
    QCOMPARE(rows.size(), 1 + 4097 + 1);
    QCOMPARE(rows.first(), (QStringList{"FFT", "modified", "Raw"}));
    QCOMPARE(rows.last(), QStringList{" "});
    QCOMPARE(rows[1 + 249].size(), 3); // raw samples go on to the end of the record
    QCOMPARE(rows[1 + 250].size(), 2);
    // Windowed over the 226 samples kept: sample 225 is the window's end (weight 0) and the
    // offset-removed silence before it is not zero; from 226 on everything is padding.
    QVERIFY(rows[1 + 224][1].toFloat() != 0.0f);
    QCOMPARE(rows[1 + 226][1].toFloat(), 0.0f);
    QCOMPARE(rows[1 + 300][1].toFloat(), 0.0f);
}

void ThdTest::bandEdgeCountsAsSignal()
{
    // A tone on bin 1000 of a full 8192-sample record: the window puts its energy into bins 999,
    // 1000 and 1001 (a quarter of it into 1001). With bin 1001 exactly 50 Hz above the fundamental
    // it is signal; 0.01 Hz further away it is distortion (about 41 %).
    const double binWidth = 2500.0 / 8192.0;
    std::vector<float> samples;
    for (int n = 0; n < 8192; ++n)
        samples.push_back(float(std::cos(2 * M_PI * 1000 * binWidth * n / 2500.0)));
    const float edge = float(1001 * binWidth - 50.0);
    QCOMPARE(double(edge), 1001 * binWidth - 50.0); // the edge is exact in float
    const ThdResult inside = compute(samples, 2500, edge, 100);
    QVERIFY2(inside.thd < 1.0f, qPrintable(QString::number(inside.thd)));
    const ThdResult outside = compute(samples, 2500, edge - 0.01f, 100);
    QVERIFY2(outside.thd > 35.0f && outside.thd < 45.0f, qPrintable(QString::number(outside.thd)));
}

void ThdTest::equalPeaksGiveTheLowerFrequency()
{
    // Two tones of equal strength on exact bins (k = 100 and k = 300 at 8192 Sa/s): the lower one
    // is the dominant frequency.
    std::vector<float> samples;
    for (int n = 0; n < 8192; ++n)
        samples.push_back(float(std::cos(2 * M_PI * 100 * n / 8192.0) + std::cos(2 * M_PI * 300 * n / 8192.0)));
    const ThdResult r = compute(samples, 8192, 100, 10);
    QCOMPARE(r.frequency, 100.0f);
}

void ThdTest::degenerateRecords()
{
    const ThdResult empty = compute({}, 2500, 50, 100);
    QCOMPARE(empty.amplitude, 0.0f);
    QCOMPARE(empty.frequency, 0.0f);
    QVERIFY(std::isnan(empty.thd)); // fails every tolerance check of the waveform tests

    const ThdResult zeros = compute(std::vector<float>(300, 0.0f), 2500, 50, 100);
    QCOMPARE(zeros.amplitude, 0.0f);
    QVERIFY(std::isnan(zeros.thd));

    const ThdResult one = compute({1.5f}, 2500, 50, 100);
    QCOMPARE(one.amplitude, 0.0f);

    // Longer than the transform: windowed over all of it, then its first 8192 samples used, so
    // the cut-off end of the window leaks a little.
    const ThdResult longRecord = compute(tone(10000, 2500, 50, 1.0), 2500, 50, 100);
    QVERIFY2(longRecord.thd > 0.3f && longRecord.thd < 2.0f, qPrintable(QString::number(longRecord.thd)));
    QVERIFY(std::abs(longRecord.frequency - 50.0f) < 0.5f);
}

void ThdTest::jobOnThePoolReportsThroughAQueuedSignal()
{
    QList<ThdResult> results;
    QList<bool> onGuiThread;
    for (int i = 0; i < 4; ++i) {
        auto* job = new RunnableTHDCalculation(tone(250, 2500, 50, 1.0 + i, 0.1 * (1.0 + i)), 2500, 250, 50, 100, false);
        connect(job, &RunnableTHDCalculation::done, this, [&](float a, float f, float t) {
            results.append({a, f, t});
            onGuiThread.append(QThread::currentThread() == thread());
        }, Qt::QueuedConnection);
        QThreadPool::globalInstance()->start(job);
    }
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 4, 10000);
    QVERIFY(!onGuiThread.contains(false));
    for (const ThdResult& r : results)
        QVERIFY2(r.thd > 9.8f && r.thd < 10.1f, qPrintable(QString::number(r.thd)));
}

QTEST_MAIN(ThdTest)
#include "tst_thd.moc"
