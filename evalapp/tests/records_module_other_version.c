/* A records module of another interface version, which the program must not use. */
#include "records_module.h"

int32_t vcxRecords_interfaceVersion(void)
{
    return VCX_RECORDS_INTERFACE_VERSION + 1;
}
