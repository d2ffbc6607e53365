-- A certificate number names one deed of its cemetery, compared as the
-- certificate lookup compares it: the upper-case copy, trailing blanks not
-- counting. A deed without a number (empty, "n/a" or only zeros, which the
-- business layer shows as empty) takes no part, so any number of deeds may
-- lack one.
--
-- The business layer asks before it gives a deed a number another deed
-- holds, but two users can type the same new number at once: the unique
-- index below refuses the second save whatever its timing, and the trigger
-- gives the common case, a number saved by someone else before this save
-- began, a message the user can act on.
--
-- This file comes last so that a database upgraded to this revision runs
-- it after everything it already holds. A database whose deeds already
-- share a number stops the upgrade here with the cemetery and the number
-- named; nothing is renumbered behind the users' backs.

create exception CEMDEED_CERTIFICATE_TAKEN
  'The certificate number @1 belongs to another deed of cemetery @2.';

set term ^ ;

execute block
as
  declare code varchar(10);
  declare nbr varchar(16);
begin
  for select DEEDCEMCODE, CERTIFICATENBR_UPPER from CEMDEED
      where trim(leading '0' from trim(CERTIFICATENBR_UPPER)) not in ('', 'N/A')
      group by DEEDCEMCODE, CERTIFICATENBR_UPPER
      having count(*) > 1
      into :code, :nbr
  do
    exception CEMDEED_CERTIFICATE_TAKEN
      'Several deeds of cemetery ' || trim(code) || ' have the certificate number ' ||
      trim(nbr) || '; give each deed its own number, then upgrade again.';
end^

create trigger CEMDEED_CERTIFICATE for CEMDEED
active before insert or update position 2
as
begin
  if (new.CERTIFICATENBR_UPPER is null
      or trim(leading '0' from trim(new.CERTIFICATENBR_UPPER)) in ('', 'N/A')) then
    exit;
  if (updating) then
    if (new.DEEDCEMCODE is not distinct from old.DEEDCEMCODE
        and new.CERTIFICATENBR_UPPER is not distinct from old.CERTIFICATENBR_UPPER) then
      exit;
  if (exists(select 1 from CEMDEED d
             where d.DEEDCEMCODE = new.DEEDCEMCODE
               and d.CERTIFICATENBR_UPPER = new.CERTIFICATENBR_UPPER
               and (inserting or d.DEEDCEMCODE <> old.DEEDCEMCODE
                    or d.DEEDNBR <> old.DEEDNBR))) then
    exception CEMDEED_CERTIFICATE_TAKEN using (trim(new.CERTIFICATENBR), trim(new.DEEDCEMCODE));
end^

set term ; ^

create unique index CEMDEED_CERTIFICATENBR_UNQ on CEMDEED computed by (
  case
    when trim(leading '0' from trim(CERTIFICATENBR_UPPER)) in ('', 'N/A') then null
    else rpad(DEEDCEMCODE, 10) || CERTIFICATENBR_UPPER
  end);
