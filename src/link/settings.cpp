/*
 * Defines the shared link settings and the access code lookup.
 */
#include "link/settings.h"

LinkSettings link_settings;

std::string access_code_from(const std::optional<std::string>& variable) {
  return variable.value_or(kDefaultAccessCode);
}
