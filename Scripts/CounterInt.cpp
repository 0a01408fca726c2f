/*
 * Registers the sequence number as a field under its own name.
 */
#include "Scripts/CounterInt.h"

namespace cw {

void CounterInt::declare(TypeBuilder<CounterInt>& t) {
    t.field("counterInt", &CounterInt::counterInt);
}

}  // namespace cw
