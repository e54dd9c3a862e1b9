# The page writers: pure functions of their inputs, in the core.
target_sources(tanukei_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ledgerpage.h ${CMAKE_CURRENT_LIST_DIR}/ledgerpage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/previewpage.h ${CMAKE_CURRENT_LIST_DIR}/previewpage.cpp
)
