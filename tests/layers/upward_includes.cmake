# Compiles each file given with the include folders of the library named beside it and passes
# only when every one of them fails because the header it includes upward is not found.
#   cmake -DCOMPILER=... -DCASES="file|include1;include2|header..." -P upward_includes.cmake
foreach(case IN LISTS CASES)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 folders)
    list(GET parts 2 header)
    string(REPLACE "," ";" folders "${folders}")
    set(flags)
    foreach(folder IN LISTS folders)
        list(APPEND flags "-I${folder}")
    endforeach()
    execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${file}
                    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT 120)
    if(result EQUAL 0)
        message(FATAL_ERROR "${file} compiled: ${header} is within its library's reach")
    endif()
    string(FIND "${errors}" "${header}: No such file or directory" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${file} failed for another reason:\n${errors}")
    endif()
    message(STATUS "${file}: ${header} out of reach, as it must be")
endforeach()
