#pragma once
// Moved to platform/errors; kept until every branch of this wave has landed.
#include "platform/errors/Exception.h"
