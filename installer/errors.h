// Failures of the installer's own file reads, shown by the default handler.
#pragma once
#include "zip/exceptions.h"

ZOLT_EXCEPTION_CLASS(EInOutError, Exception);
