#include "Logging.h"

Q_LOGGING_CATEGORY(horatellLog, "horatell", QtInfoMsg)
