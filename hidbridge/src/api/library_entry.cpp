// The shared object's own translation unit; the exports come from the static layers linked whole.
#include "pelkhid.h"
#include "pelkhid_sim.h"
