// The export that shows a host the exchange with its boards: every report written or read, with its
// board and direction (the bus log of a front end).
#include "api/export_args.h"
#include "core/exchange_observer.h"
#include "pelkhid.h"

using namespace pelkhid;

extern "C" {

void pelkHID_setExchangeObserver(pelkHID_ExchangeObserver observer, void *context)
{
    guardedVoid([&] { installExchangeObserver(observer, context); });
}

}  // extern "C"
