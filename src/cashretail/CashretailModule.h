#pragma once

// Registers the windows, template rows, demo data and rights targets of this folder (see Modules.h).
void registerCashretailModule();
