# The load test of the game server: run by hand (it takes a minute), e.g.
#   build/release/bench/bench_server_load
#   CARDROOM_LOAD_CLIENTS=50 CARDROOM_LOAD_SECONDS=10 build/dev/bench/bench_server_load
cardroom_bench(bench_server_load SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ServerLoad.cpp
  LIBS cardroom_server_platform cardroom_test_server_client)
add_dependencies(bench_server_load cardroom-server)
target_compile_definitions(bench_server_load PRIVATE CARDROOM_SERVER_BINARY="$<TARGET_FILE:cardroom-server>")
# The whole minute, in the long runs only (`./run test --long`).
add_test(NAME ServerLoad COMMAND bench_server_load)
set_tests_properties(ServerLoad PROPERTIES LABELS long TIMEOUT 300)
