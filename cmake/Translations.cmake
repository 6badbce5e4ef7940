# The interface translations: translations/mevrano_<language>.ts (kept in the repository, edited
# with Qt Linguist) compiled into Translations/mevrano_<language>.qm beside the data folder, where
# the programs look for them. The desktop program's texts are Chinese (mevrano_en.ts gives their
# English); mevrano-cli's are English (context "Cli", mevrano_zh_CN.ts gives their Chinese).
# `cmake --build build --target mevrano_lupdate` brings every .ts file up to date with the code.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
file(GLOB MEVRANO_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/mevrano_*.ts)
set(MEVRANO_QM_FOLDER ${CMAKE_BINARY_DIR}/Translations)
set(_qm_files)
foreach(_ts ${MEVRANO_TS_FILES})
  get_filename_component(_name ${_ts} NAME_WE)
  set(_qm ${MEVRANO_QM_FOLDER}/${_name}.qm)
  add_custom_command(OUTPUT ${_qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MEVRANO_QM_FOLDER}
    COMMAND Qt6::lrelease -silent ${_ts} -qm ${_qm}
    DEPENDS ${_ts}
    COMMENT "Compiling the translation ${_name}")
  list(APPEND _qm_files ${_qm})
endforeach()
add_custom_target(mevrano_translations ALL DEPENDS ${_qm_files})

add_custom_target(mevrano_lupdate
  COMMAND ${CMAKE_SOURCE_DIR}/tools/update-translations.sh $<TARGET_FILE:Qt6::lupdate>
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Bringing the translations up to date with the code")
