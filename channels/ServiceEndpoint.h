#pragma once

#include <QString>

// The operator's service endpoint: built in at configure time, replaced at
// run time by the environment variable QUORVANE_SERVICE_URL when it is set.
QString serviceEndpointUrl();
