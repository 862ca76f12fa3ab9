#pragma once

#include "ResponseStatus.h"

namespace Communication {

// The stack's traffic log: a line on standard output for every request sent and every reply
// received, and one on standard error for every reply that reports a failure. Each line is
// written whole, but not flushed on its own: the stack calls flush() once per batch of received
// bytes. What is
// still unflushed leaves with the program: at exit through the streams themselves, and when an
// uncaught exception ends it, through the terminate handler installed here.
namespace TrafficLog {

void requestSent(int commandId, int seqId, int payloadSize);
void responseReceived(int commandId, int seqId, ResponseStatus status, int payloadSize);
void flush();

// Makes std::cout hold what is written to it until it is flushed (so a batch's lines reach the
// file in one write), and std::terminate flush the log before the handler it replaces runs.
// Idempotent.
void install();

} // namespace TrafficLog

} // namespace Communication
