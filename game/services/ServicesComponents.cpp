/*
 * Forwards registration to AdsManager, which describes its own fields.
 */
#include "game/services/ServicesComponents.h"

#include "game/services/AdsManager.h"

void RegisterServicesComponents() { AdsManager::RegisterType(); }
