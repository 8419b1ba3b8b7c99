# The interface catalogues. German is the language of the sources; quendar_en.ts and
# quendar_zh.ts hold every text in English and Simplified Chinese. They are checked (no
# unfinished, empty or obsolete entry: the build stops), compiled with lrelease and built into
# the target as resources under ":/i18n", together with Qt's own catalogues for its dialogs.
# translations/catalogues.py update refreshes the catalogues from the sources with lupdate.

set(QUENDAR_LANGUAGES en zh)
set(QUENDAR_TS_FILES)
foreach(lang ${QUENDAR_LANGUAGES})
  list(APPEND QUENDAR_TS_FILES ${CMAKE_SOURCE_DIR}/translations/quendar_${lang}.ts)
endforeach()

function(quendar_add_translations target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/translations_checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/translations/catalogues.py check ${QUENDAR_TS_FILES}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${QUENDAR_TS_FILES} ${CMAKE_SOURCE_DIR}/translations/catalogues.py
    COMMENT "Checking the interface catalogues"
    VERBATIM)
  add_custom_target(check_translations DEPENDS ${stamp})

  qt6_add_lrelease(${target} TS_FILES ${QUENDAR_TS_FILES} QM_FILES_OUTPUT_VARIABLE qm_files)
  add_dependencies(${target}_lrelease check_translations)
  add_dependencies(${target} check_translations)
  qt6_add_resources(${target} "quendar_catalogues" PREFIX "/i18n" BASE ${CMAKE_CURRENT_BINARY_DIR}
    FILES ${qm_files})

  # Qt's dialogs (file, colour, font, message boxes) in German and Chinese; their source
  # language is English.
  set(qt_tr_dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
  set(qt_catalogues qtbase_de.qm qtbase_zh_CN.qm)
  set(qt_files)
  foreach(qm ${qt_catalogues})
    if(NOT EXISTS ${qt_tr_dir}/${qm})
      message(FATAL_ERROR "${qt_tr_dir}/${qm} is missing: install qt6-translations-l10n (scripts/deps.sh)")
    endif()
    list(APPEND qt_files ${qt_tr_dir}/${qm})
  endforeach()
  qt6_add_resources(${target} "qt_catalogues" PREFIX "/i18n" BASE ${qt_tr_dir} FILES ${qt_files})
endfunction()
