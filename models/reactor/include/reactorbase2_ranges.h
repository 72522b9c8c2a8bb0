#pragma once
// Ranges of the reactor vessel's statements that no other class walks: the substreams of the feeds
// that carry solids, and the components whose attributes the block leaves to the feeds.
#include "kt_base.h"
#include "reactorbase2.h"
#include "set_ranges.h"

namespace kt::reactor {

// The elements of NCCONS (CICONS) and, for each, the substreams its feed port carries: the pairs
// of a double sum, walked in that order.
struct FeedSubstream {
    KT_APPORT* port;
    int s;
};
template <bool Nc>
struct FeedSubstreams {
    KT_REACTORBASE2* m;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        auto& feeds = (*m->IN_F);
        kt::Over(Nc ? m->NCCONS : m->CICONS).walk(p, [&](const char* c) {
            KT_APPORT* port = kt::at(feeds.CONNECTION, c);
            if (!port) return p.fail();
            kt::Over(Nc ? port->NCSET : port->CISET).walk(p, [&](kt::IntElem s) { f(FeedSubstream{port, s.value}); });
        });
    }
};

// The components of a set whose attributes the block leaves to the feeds: not in BLKNCATTR.
template <class S>
struct NotFixed {
    S* set;
    KT_STRINGSET* fixed;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        const XRValue& held = p.read(*fixed);
        kt::Over(*set).walk(p, [&](const char* c) {
            if (!SetContainsString(c, held)) f(c);
        });
    }
};

}  // namespace kt::reactor
