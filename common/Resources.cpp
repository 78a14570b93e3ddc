/*
 * Registers the compiled styles resource, once however often it is called.
 */
#include "common/Resources.h"

#include <QtCore/qglobal.h>

static void registerResources()
{
    Q_INIT_RESOURCE(styles);
}

void initQuorvaneResources()
{
    static const bool registered = (registerResources(), true);
    (void)registered;
}
