// A program that uses the stack on a pseudo-terminal, answers its own five requests from the far
// end, and ends the way its argument says right after the last reply has been logged:
//   return  leaves the event loop and main normally;
//   exit    calls std::exit(3) from inside the reply's slot;
//   throw   lets an exception out of the reply's slot that nothing catches;
//   linger  keeps running until it is killed.
#include "CmdNames.h"
#include "CommunicationStack.h"
#include "FrameBuilder.h"
#include "PtyPair.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <stdexcept>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray ending = argc > 1 ? QByteArray(argv[1]) : QByteArray("return");
    PtyPair pty;
    Communication::Stack stack;
    if (!pty.isOpen() || !stack.connectTo(pty.slavePath()))
        return 2;
    constexpr int requests = 5;
    QObject::connect(&stack, &Communication::Stack::applicationFrameResponse, &app,
                     [&ending](int, int seq, ResponseStatus, QByteArray) {
                         if (seq != requests - 1)
                             return;
                         if (ending == "exit")
                             std::exit(3);
                         if (ending == "throw")
                             throw std::runtime_error("the program fails");
                         if (ending == "return")
                             QCoreApplication::exit(0);
                     });
    QByteArray replies;
    for (int i = 0; i < requests; ++i) {
        const int seq = stack.request(CMD_GET_TRIGGER, QByteArray(1, char(i)));
        const int status = seq == 2 ? RESPONSE_REQUEST_FORMAT_ERROR : RESPONSE_SUCCESS;
        replies += responseFrame(seq, CMD_GET_TRIGGER, status, QByteArray(2, char(seq)));
    }
    if (!pty.write(replies))
        return 2;
    QTimer::singleShot(20000, &app, [] { std::exit(4); }); // never outlives its test
    return app.exec();
}
