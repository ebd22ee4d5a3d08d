#pragma once

// Facade of an SDK that this build does not carry yet: it says so in the development log.
class AttributionManager {
public:
    static void InitAttribution();
};
