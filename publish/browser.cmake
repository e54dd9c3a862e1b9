# The page browser window and its lists.
target_sources(tanukei PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmbrowser.h ${CMAKE_CURRENT_LIST_DIR}/frmbrowser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browsergeometry.h ${CMAKE_CURRENT_LIST_DIR}/browsergeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserdrivelist.h ${CMAKE_CURRENT_LIST_DIR}/browserdrivelist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserfolderlist.h ${CMAKE_CURRENT_LIST_DIR}/browserfolderlist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserfilelist.h ${CMAKE_CURRENT_LIST_DIR}/browserfilelist.cpp
)
