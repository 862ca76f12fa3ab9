#pragma once

namespace QueryCmd {

// The manufacturing commands keep the listener of an earlier request when a later one passes
// none, so a test can set its listener once and then repeat the request.
template <typename Listener>
void keepListener(Listener*& kept, Listener* given)
{
    if (given)
        kept = given;
}

} // namespace QueryCmd
