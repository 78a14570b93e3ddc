// A stand-in for libvlccore.so.9: libvlc's companion, which the program loads
// first from the same folder. It only has to be there.

extern "C" __attribute__((visibility("default"))) const int fakevlccore_present = 1;
