// Windows has no device lock yet: every attempt succeeds and holds nothing, so two programs can
// still open one board there.
#include "platform/seams.h"

namespace pelkhid {

LockAttempt lockDevice(const std::string &, LockTarget)
{
    return {};
}

}  // namespace pelkhid
