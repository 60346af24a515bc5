# The stand-alone tools: each links its logic in tools/ and the platform layers, and
# nothing of the retrieval programs.
add_executable(QZ_SIZE ${CMAKE_CURRENT_LIST_DIR}/tools_qz_size.cpp)
target_link_libraries(QZ_SIZE PRIVATE qz_tools qz_term)
add_executable(curfix ${CMAKE_CURRENT_LIST_DIR}/tools_curfix.cpp)
target_link_libraries(curfix PRIVATE qz_tools qz_term)
