#include "player/vlc.h"
// Implementation lands with the media-library binding.
