/*
 * Registers the two resource sets once per process, on the first call.
 */
#include "app/Resources.h"

#include <QtCore/qglobal.h>

static void registerResources()
{
    Q_INIT_RESOURCE(styles);
    Q_INIT_RESOURCE(channels);
}

void initQuorvaneResources()
{
    static const bool registered = (registerResources(), true);
    (void)registered;
}
