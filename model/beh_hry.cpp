#include "model/beh_hry.h"

namespace {
BehHry*& aktualnyBeh() {
    static BehHry* beh = nullptr;
    return beh;
}
} // namespace

BehHry::BehHry() : predosly_(aktualnyBeh()) {
    aktualnyBeh() = this;
}

BehHry::~BehHry() {
    aktualnyBeh() = predosly_;
}

BehHry& BehHry::aktualny() {
    if (BehHry* b = aktualnyBeh()) {
        return *b;
    }
    // A process that made none (a tool, a benchmark, a test of one function) plays in one of its own.
    static BehHry vlastny;
    return vlastny;
}
