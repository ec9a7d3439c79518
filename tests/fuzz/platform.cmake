vela_add_fuzz_target(fuzz_ini_reader SOURCES IniReaderFuzz.cpp LIBS platform)
