#pragma once

// Registers the pictures and style sheets compiled into the common library; a
// static library's resources are not registered by themselves. Safe to call
// more than once.
void initQuorvaneResources();
