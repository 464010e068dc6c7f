/*
 * Exposes TOVA_VERSION through a function call, as a C string.
 */
#include "tova/Version.h"

const char* tovaVersion() { return TOVA_VERSION; }
