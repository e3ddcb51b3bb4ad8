#pragma once
// Registers the services' component types (AdsManager) with the field registry. Part of
// RegisterGameComponents().
void RegisterServicesComponents();
