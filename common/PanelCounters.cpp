/*
 * Storage for the two shared hide counters; both start at 0.
 */
#include "common/PanelCounters.h"

int pl_desctop_ = 0;
int pl_control_ = 0;
