#pragma once

#include "CommunicationStack.h"
#include "SimulatedBoard.h"

#include <memory>

// A stack on the line of a freshly started simulated board, for one test function.
inline bool openBoardLink(std::unique_ptr<SimulatedBoard>& board, std::unique_ptr<Communication::Stack>& stack)
{
    board = std::make_unique<SimulatedBoard>();
    stack = std::make_unique<Communication::Stack>();
    return board->isReady() && stack->connectTo(board->portName());
}

// The stack goes first: its handlers must not outlive it, and the board must not hang up on it.
inline void closeBoardLink(std::unique_ptr<SimulatedBoard>& board, std::unique_ptr<Communication::Stack>& stack)
{
    stack.reset();
    board.reset();
}
