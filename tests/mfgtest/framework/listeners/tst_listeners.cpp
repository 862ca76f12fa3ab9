/*
 * Checks the two listener helpers. A CommandListener stores the value from each onSuccess, keeping
 * only the latest one. It wakes its callback once per success, and neither onFailure nor onTimeOut
 * changes anything. It also works without a callback. A CustomListenerCallback forwards
 * dataReceived to the function it was built with, and throws std::bad_function_call when that
 * function is empty.
 */
#include "listeners/CommandListener.h"
#include "listeners/CustomListenerCallback.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

// Callback that only counts its dataReceived calls, so a test can tell how many times a listener
// woke it.
struct CountingCallback : IListenerCallback {
    void dataReceived() override { ++calls; }
    int calls = 0;
};

} // namespace

class ListenersTest : public QObject
{
    Q_OBJECT

private slots:
    void answerIsKeptAndWakesTheTest();
    void failuresAndTimeOutsAreIgnored();
    void customCallbackCallsItsFunction();
};

void ListenersTest::answerIsKeptAndWakesTheTest()
{
    CountingCallback test;
    CommandListener<std::vector<float>> listener(&test);
    QVERIFY(listener.value.empty());
    listener.onSuccess({3.3f, 1.8f});
    // The second success replaces the stored vector rather than appending to it: only {5.0f} is
    // left, while the callback has been called twice.
    listener.onSuccess({5.0f});
    QCOMPARE(test.calls, 2);
    QCOMPARE(listener.value, std::vector<float>{5.0f});

    // With a null callback, onSuccess still stores the value.
    CommandListener<unsigned int> alone(nullptr);
    alone.onSuccess(0xEF4017);
    QCOMPARE(alone.value, 0xEF4017u);
}

void ListenersTest::failuresAndTimeOutsAreIgnored()
{
    CountingCallback test;
    CommandListener<unsigned short> listener(&test);
    listener.onSuccess(0x4120);
    // Neither call wakes the callback nor clears the value from the earlier success.
    listener.onFailure();
    listener.onTimeOut();
    QCOMPARE(test.calls, 1);
    QCOMPARE(listener.value, static_cast<unsigned short>(0x4120));
}

void ListenersTest::customCallbackCallsItsFunction()
{
    int steps = 0;
    CustomListenerCallback next([&]() { ++steps; });
    next.dataReceived();
    QCOMPARE(steps, 1);
    CustomListenerCallback empty{std::function<void()>()};
    // An empty std::function is only noticed when dataReceived calls it, not when it is passed to
    // the constructor.
    QVERIFY_EXCEPTION_THROWN(empty.dataReceived(), std::bad_function_call);
}

QTEST_MAIN(ListenersTest)
#include "tst_listeners.moc"
