// Version text of the build, for --version.
extern const char* const kelvaraVersion = KELVARA_VERSION;
