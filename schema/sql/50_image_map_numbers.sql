-- Numbers for new image links and maps of a cemetery. The caller sets the
-- keys of CEMIMAGE and CEMMAP itself and asks these procedures for numbers
-- that no row uses yet. They read the highest number in use and answer the
-- one above it, so they reserve nothing: a caller writes its rows in the same
-- transaction, or soon after, before another caller asks again.
SET TERM ^ ;

-- FIRST_NEW_ID: the first of HOW_MANY consecutive image codes of cemetery
-- CEM_CODE above every code its image links, its graves and its setup row use
-- (1 when none uses any; image code 0 means "no images").
create procedure CEMIMAGE_NEW_ID (CEM_CODE varchar(10), HOW_MANY integer)
returns (FIRST_NEW_ID integer)
as
declare variable HIGHEST integer = 0;
declare variable USED integer;
begin
  -- max() over no rows is null, and a null is never higher.
  select max(IMGCODE) from CEMIMAGE where IMGCEMCODE = :CEM_CODE into :USED;
  if (USED > HIGHEST) then HIGHEST = USED;
  select max(IMGCODE) from CEMPLOT where CODE = :CEM_CODE into :USED;
  if (USED > HIGHEST) then HIGHEST = USED;
  select max(IMGCODE) from CEMCF where CODE = :CEM_CODE into :USED;
  if (USED > HIGHEST) then HIGHEST = USED;
  FIRST_NEW_ID = HIGHEST + 1;
end^

-- IMG_SEQ: the next sequence number of the images of cemetery CEM_CODE with
-- image code IMG_CODE, one above the highest in use; 0 when the code has no
-- image yet (the caller then starts at 1).
create procedure CEMIMAGE_NEW_PK (CEM_CODE varchar(10), IMG_CODE integer)
returns (IMG_SEQ integer)
as
begin
  select coalesce(max(IMGSEQ) + 1, 0) from CEMIMAGE
    where IMGCEMCODE = :CEM_CODE and IMGCODE = :IMG_CODE
    into :IMG_SEQ;
end^

-- FIRST_NEW_ID: the first of HOW_MANY consecutive map codes of cemetery
-- CEM_CODE above every code its maps and its graves use (1 when none).
create procedure CEMMAPS_NEW_ID (CEM_CODE varchar(10), HOW_MANY integer)
returns (FIRST_NEW_ID integer)
as
declare variable HIGHEST integer = 0;
declare variable USED integer;
begin
  select max(MAPCODE) from CEMMAP where MAPCEMCODE = :CEM_CODE into :USED;
  if (USED > HIGHEST) then HIGHEST = USED;
  select max(MAPCODE) from CEMPLOT where CODE = :CEM_CODE into :USED;
  if (USED > HIGHEST) then HIGHEST = USED;
  FIRST_NEW_ID = HIGHEST + 1;
end^

SET TERM ; ^
commit;
