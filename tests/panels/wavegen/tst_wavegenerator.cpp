/*
 * Checks the three wave shapes of WaveGenerator sample by sample, calling each through a pointer
 * to member so that one data-driven slot covers them all. The rate is in kSa/s, so a period spans
 * rate × 1000 / frequency samples. Every expected result ends with one closing 0 after the whole
 * cycles, and degenerate inputs expect only that 0.
 */
#include "wavegen/WaveGenerator.h"

#include <QtTest>

#include <memory>

using Samples = QList<double>;
using Shape = QList<double>* (Waveform::WaveGenerator::*)(unsigned short, unsigned char, unsigned int);
// Registered so that a Shape can be a QTest data column.
Q_DECLARE_METATYPE(Shape)

namespace {

// sin 45° and the sine's values a quarter and three quarters of the way up, for amplitude 100.
constexpr double halfRoot2 = 0.70710678118654752;
// Sample i of an 8-sample sine period with amplitude 100 is 50 - 50·cos(2πi/8), so i = 1 gives low
// and i = 3 gives high.
constexpr double low = 50.0 - 50.0 * halfRoot2;   // 14.6447
constexpr double high = 50.0 + 50.0 * halfRoot2;  // 85.3553

// With cycles 0 this gives just the closing {0.0}.
Samples repeated(const Samples& period, int cycles)
{
    Samples samples;
    for (int i = 0; i < cycles; ++i)
        samples += period;
    return samples << 0.0;
}

} // namespace

class TestWaveGenerator : public QObject
{
    Q_OBJECT

private slots:
    void samples_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("amplitude");
        QTest::addColumn<int>("cycles");
        QTest::addColumn<Samples>("expected");
        const Shape triangle = &Waveform::WaveGenerator::getTriangularWave;
        const Shape half = &Waveform::WaveGenerator::getHalfWave;
        const Shape sine = &Waveform::WaveGenerator::getSinWave;

        // 8 kSa/s at 1000 Hz gives 8 samples a period, so the triangle climbs 100 / 4 = 25 per
        // sample over its rising half of 4 samples.
        QTest::newRow("triangle, two cycles") << triangle << 8 << 1000 << 100 << 2
                                              << repeated({0, 25, 50, 75, 100, 75, 50, 25}, 2);
        QTest::newRow("triangle, two samples a half") << triangle << 8 << 2000 << 30 << 1 << repeated({0, 15, 30, 15}, 1);
        QTest::newRow("triangle, one sample a half") << triangle << 8 << 4000 << 30 << 3 << repeated({0, 30}, 3);
        QTest::newRow("triangle, 16 kSa/s") << triangle << 16 << 2000 << 255 << 1
                                            << repeated({0, 63.75, 127.5, 191.25, 255, 191.25, 127.5, 63.75}, 1);
        // The half wave covers only the positive half period: 4 samples of 100·sin(45°·i).
        QTest::newRow("half wave") << half << 8 << 1000 << 100 << 1 << repeated({0, 100 * halfRoot2, 100, 100 * halfRoot2}, 1);
        QTest::newRow("half wave, three cycles") << half << 8 << 2000 << 40 << 3 << repeated({0, 40}, 3);
        QTest::newRow("sine") << sine << 8 << 1000 << 100 << 1 << repeated({0, low, 50, high, 100, high, 50, low}, 1);
        // With amplitude 255 the expected middle is 127 and the peak 254, not 127.5 and 255.
        QTest::newRow("sine, odd amplitude") << sine << 8 << 2000 << 255 << 2 << repeated({0, 127, 254, 127}, 2);
        // 8000 Hz at 8 kSa/s leaves one sample a period, the 0 at its start.
        QTest::newRow("sine, one sample a period") << sine << 8 << 8000 << 100 << 2 << repeated({0}, 2);

        for (const auto& [name, shape] : {std::pair<const char*, Shape>{"triangle", triangle}, {"half wave", half}, {"sine", sine}}) {
            QTest::addRow("%s, no cycle", name) << shape << 8 << 1000 << 100 << 0 << Samples{0.0};
            QTest::addRow("%s, frequency 0", name) << shape << 8 << 0 << 100 << 4 << Samples{0.0};
            QTest::addRow("%s, sampling rate 0", name) << shape << 0 << 1000 << 100 << 4 << Samples{0.0};
            // 8000 / 65535 is far below one sample a period.
            QTest::addRow("%s, 65535 Hz", name) << shape << 8 << 65535 << 100 << 4 << Samples{0.0};
        }
        // Half a period shorter than one sample: no sample at all, rather than 0 x (100 / 0).
        QTest::newRow("triangle, below one sample a half") << triangle << 8 << 4001 << 100 << 4 << Samples{0.0};
        QTest::newRow("half wave, below one sample a half") << half << 8 << 4001 << 100 << 4 << Samples{0.0};
        // 8000 / 8001 is just under one sample for the whole sine period.
        QTest::newRow("sine, below one sample a period") << sine << 8 << 8001 << 100 << 4 << Samples{0.0};
    }

    void samples()
    {
        QFETCH(Shape, shape);
        QFETCH(int, rate);
        QFETCH(int, frequency);
        QFETCH(int, amplitude);
        QFETCH(int, cycles);
        QFETCH(Samples, expected);
        // The casts match the generator's parameter types, so 255 is the largest amplitude a row
        // can use.
        Waveform::WaveGenerator generator(static_cast<unsigned short>(rate));
        const std::unique_ptr<Samples> samples((generator.*shape)(static_cast<unsigned short>(frequency),
                                                                  static_cast<unsigned char>(amplitude),
                                                                  static_cast<unsigned int>(cycles)));
        // Every row, degenerate ones included, expects a list back, and the unique_ptr here owns
        // it.
        QVERIFY(samples);
        QCOMPARE(samples->size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY2(std::isfinite(samples->at(i)), qPrintable(QString("sample %1").arg(i)));
            QVERIFY2(std::abs(samples->at(i) - expected.at(i)) < 1e-9,
                     qPrintable(QString("sample %1: %2, expected %3").arg(i).arg(samples->at(i)).arg(expected.at(i))));
        }
    }

    // At the lowest frequency a period is long: its size follows from the rate alone.
    void longPeriods()
    {
        // At 256 kSa/s and 1 Hz a period is 256000 samples plus the closing 0. The triangle
        // reaches amplitude 200 at its midpoint, index 128000.
        Waveform::WaveGenerator generator(256);
        const std::unique_ptr<Samples> triangle(generator.getTriangularWave(1, 200, 1));
        const std::unique_ptr<Samples> sine(generator.getSinWave(1, 200, 1));
        QCOMPARE(triangle->size(), 2 * 128000 + 1);
        QCOMPARE(triangle->at(128000), 200.0);
        QCOMPARE(sine->size(), 256000 + 1);
        QCOMPARE(*std::max_element(sine->begin(), sine->end()), 200.0);
    }
};

// Only a core application is created, as no widget is used.
QTEST_GUILESS_MAIN(TestWaveGenerator)
#include "tst_wavegenerator.moc"
