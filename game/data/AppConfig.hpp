#pragma once

// The remote configuration of the run.
class AppConfig {
public:
    static void InitAppConfig();
};
