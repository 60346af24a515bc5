# The retrieval programs: one binary per application, the same code over the application's
# query-module parameter set (front/apps/<program in lower case>.cpp).
function(qz_retrieval_program name)
  string(TOLOWER ${name} params)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/retrieval_main.cpp
                         ${CMAKE_SOURCE_DIR}/front/apps/${params}.cpp)
  target_compile_definitions(${name} PRIVATE QZ_PROGRAM_NAME="${name}")
  target_include_directories(${name} PRIVATE ${QZ_INCLUDE_DIRS})
  target_link_libraries(${name} PRIVATE qz_front qz_viewer qz_term)
endfunction()

qz_retrieval_program(QZI01QBE)
qz_retrieval_program(QZC04QBE)
qz_retrieval_program(QZC01QBE)
qz_retrieval_program(QZI16QBE)
qz_retrieval_program(QZC99QBE)
qz_retrieval_program(QZC02QBE)
qz_retrieval_program(QZC03QBE)
