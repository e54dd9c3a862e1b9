# Lays out the runnable program folder beside the executable: the start page, the sample style
# sheet and an empty ledger. An existing ledger is never replaced.
set(TANUKEI_PROGRAM_FILES
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/amazon.html
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/tanukeiHTML.css
)
add_custom_command(
  OUTPUT ${TANUKEI_PROGRAM_DIR}/amazon.html ${TANUKEI_PROGRAM_DIR}/tanukeiHTML.css
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TANUKEI_PROGRAM_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${TANUKEI_PROGRAM_FILES} ${TANUKEI_PROGRAM_DIR}
  DEPENDS ${TANUKEI_PROGRAM_FILES}
  COMMENT "Laying out the program folder"
)
add_custom_target(program_folder ALL
  DEPENDS ${TANUKEI_PROGRAM_DIR}/amazon.html ${TANUKEI_PROGRAM_DIR}/tanukeiHTML.css
  COMMAND $<TARGET_FILE:tanukei-mkledger> ${TANUKEI_PROGRAM_DIR}/tanukei.mdb
  COMMENT "Making the empty ledger when there is none"
)
add_dependencies(program_folder tanukei-mkledger)
add_dependencies(tanukeiWEB program_folder)
