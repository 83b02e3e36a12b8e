/* A bridge library that has only the connection exports: the program's binding must name the
 * exports it lacks (pelkHID_indicateSelectedModule among them) and end the program. */
#include <pelkhid.h>

#include <stddef.h>

static pelkHID_MessageHandler installedHandler = NULL;

PELKHID_API void pelkHID_setMessageHandler(pelkHID_MessageHandler handler, void *context)
{
    (void)context;
    installedHandler = handler;
}

/* One board, found without a box. */
PELKHID_API int16_t pelkHID_connect(void)
{
    return 1;
}
