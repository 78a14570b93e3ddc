/*
 * Gives the service URL: the environment variable when set and non-empty, otherwise the built-in
 * one.
 */
#include "channels/ServiceEndpoint.h"

#include <QtGlobal>

QString serviceEndpointUrl()
{
    const QString fromEnvironment = qEnvironmentVariable("QUORVANE_SERVICE_URL");
    return fromEnvironment.isEmpty() ? QStringLiteral(QUORVANE_SERVICE_URL) : fromEnvironment;
}
