# Lanseek's datagram decoder: whatever arrives on the answer port.
vela_add_fuzz_target(lanseek_datagram
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LanseekDatagramFuzz.cpp
  LIBS lanseek_engine)
